# Checks of an installed Depeschenhaus, shared by install_test.sh and package_test.sh
# (sourced): the tree holds exactly what a desktop program needs, its programs run from
# wherever the tree lies on the headless display, and the desktop entry and the manual
# page are valid and complete. Needs $source, the repository. Each failed check is one
# line on standard error and counts in $failures.

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The project's version as the build takes it.
project_version() {
  sed -n 's/^project(Depeschenhaus VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt"
}

# Width and height from a PNG file's header.
png_size() {
  od -An -tu1 -j16 -N8 "$1" 2>/dev/null |
    awk '{ printf "%d %d", (($1*256+$2)*256+$3)*256+$4, (($5*256+$6)*256+$7)*256+$8 }'
}

# Every file and link an installation holds, relative to its prefix, sorted.
expected_files() {
  local libdir=$1
  {
    printf '%s\n' bin/xr-host bin/depeschenhaus \
      "$libdir/depeschenhaus/libplatform.so" "$libdir/depeschenhaus/libxr.so" \
      "$libdir/depeschenhaus/libsample_composer.so" "$libdir/depeschenhaus/libeditor.so" \
      "$libdir/depeschenhaus/libplatform_x11.so" "$libdir/depeschenhaus/libplatform_fonts.so" \
      share/applications/depeschenhaus.desktop \
      share/icons/hicolor/32x32/apps/depeschenhaus.png share/icons/hicolor/48x48/apps/depeschenhaus.png \
      share/icons/hicolor/64x64/apps/depeschenhaus.png \
      share/man/man1/xr-host.1.gz share/man/man1/depeschenhaus.1.gz \
      share/doc/depeschenhaus/copyright share/doc/depeschenhaus/changelog.gz
    (cd "$source/demo" && find . ! -type d ! -name make_demo.py | sed 's|^\./|share/depeschenhaus/demo/|')
  } | LC_ALL=C sort
}

# check_tree PREFIX LIBDIR: the files, the two links, the icons' sizes, and library paths
# that stay inside the tree (none into the build).
check_tree() {
  local prefix=$1 libdir=$2 actual file size runpath entry
  actual=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
  if [ "$actual" != "$(expected_files "$libdir")" ]; then
    fail "the installed files under $prefix differ from the expected ones (< expected, > installed):"
    diff <(expected_files "$libdir") <(echo "$actual") >&2
  fi
  [ "$(readlink "$prefix/bin/depeschenhaus")" = xr-host ] || fail "bin/depeschenhaus is no link to xr-host"
  [ "$(readlink "$prefix/share/man/man1/depeschenhaus.1.gz")" = xr-host.1.gz ] ||
    fail "depeschenhaus.1.gz is no link to xr-host.1.gz"
  [ -x "$prefix/bin/xr-host" ] || fail "bin/xr-host is not executable"
  for size in 32 48 64; do
    file=$prefix/share/icons/hicolor/${size}x$size/apps/depeschenhaus.png
    [ "$(png_size "$file")" = "$size $size" ] || fail "$file is no $size x $size PNG"
  done
  for file in "$prefix/bin/xr-host" "$prefix/$libdir"/depeschenhaus/*.so; do
    runpath=$(readelf -d "$file" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]/\2/p')
    for entry in ${runpath//:/ }; do
      case "$entry" in
        '$ORIGIN' | '$ORIGIN/'*) ;;
        *) fail "$file has the library path \"$runpath\", not one relative to itself" ;;
      esac
    done
  done
}

# The real paths of the project's libraries a run loaded, from the dynamic linker's log.
loaded_libraries() {
  grep -h 'calling init:' "$1".* | sed 's/.*calling init: //' |
    grep -E '/lib(platform|xr|sample_composer|editor)\.so$' | xargs -r -n1 realpath | sort -u
}

# run_installed PREFIX LIBDIR WORK: the programs of the tree at PREFIX, with the data
# home in WORK, on the headless display.
run_installed() {
  local prefix=$1 libdir=$2 work=$3 out copy
  local -a env=(env -u DISPLAY -u XR_DISPLAY "XDG_DATA_HOME=$work/data" "XDG_CACHE_HOME=$work/cache" "HOME=$work/home")
  mkdir -p "$work/data" "$work/home"

  out=$("$prefix/bin/depeschenhaus" --version 2>&1)
  [ "$out" = "xr-host (Depeschenhaus) $(project_version)" ] || fail "depeschenhaus --version says \"$out\""

  # A file only the installed demo store has shows where the working copy came from.
  printf 'installed\n' >"$prefix/share/depeschenhaus/demo/installed-tree"
  copy=$work/data/depeschenhaus
  if ! out=$("${env[@]}" XR_DISPLAY=headless "$prefix/bin/depeschenhaus" 2>&1); then
    fail "depeschenhaus without options failed: $out"
  fi
  [ -f "$copy/installed-tree" ] || fail "the working copy was not made from the installed demo store"
  grep -q $'^Status: Read\r$' "$copy/mail/Eingang/00000002" 2>/dev/null ||
    fail "the first unread message of the working copy was not shown and marked read"

  if ! out=$("${env[@]}" LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/ld" "$prefix/bin/xr-host" --headless \
    --composer libsample_composer.so --keys "Down shot:$work/list.png F4" --screenshot "$work/viewer.png" 2>&1); then
    fail "xr-host --headless with a script failed: $out"
  fi
  for file in "$work/list.png" "$work/viewer.png"; do
    [ "$(png_size "$file")" = "480 380" ] || fail "$file is no 480 x 380 picture of the message centre"
  done
  grep -q '^\[M\]' "$copy/xr.ini" 2>/dev/null || fail "F4 wrote no composer request into the working copy's xr.ini"
  local wanted
  wanted=$(for lib in platform xr sample_composer; do realpath "$prefix/$libdir/depeschenhaus/lib$lib.so"; done | sort)
  [ "$(loaded_libraries "$work/ld")" = "$wanted" ] ||
    fail "the run loaded $(loaded_libraries "$work/ld" | tr '\n' ' ')instead of the three installed libraries"

  # The project's composer by default: F4, an address and a line typed, "In Ausgang
  # legen" (Alt+A). No
  # mail command is set, so nothing could be sent.
  printf '[Editor]\r\nVersand=\r\nVon=DL9XR <dl9xr@example.org>\r\n' >>"$copy/xr.ini"
  if ! out=$("${env[@]}" LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/ld-editor" "$prefix/bin/xr-host" --headless \
    --keys "F4 d l 9 x r Tab Tab H a l l o Alt+a" 2>&1); then
    fail "xr-host --headless with its own composer failed: $out"
  fi
  grep -q $'^Hallo\r$' "$copy/mail/Ausgang/00000001" 2>/dev/null ||
    fail "the composer put no message into the working copy's folder Ausgang"
  loaded_libraries "$work/ld-editor" | grep -q "^$(realpath "$prefix/$libdir/depeschenhaus/libeditor.so")$" ||
    fail "the run did not load the installed libeditor.so"
  [ -z "$(ls -A "$work/home")" ] || fail "a run with XDG_DATA_HOME and XDG_CACHE_HOME set wrote into HOME"
}

# check_desktop_entry PREFIX: desktop-file-validate accepts it, and its command and icon
# are installed.
check_desktop_entry() {
  local prefix=$1 entry=$1/share/applications/depeschenhaus.desktop out exec icon
  if ! command -v desktop-file-validate >/dev/null; then
    fail "desktop-file-validate is missing (scripts/deps installs desktop-file-utils)"
    return
  fi
  out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate: $out"
  exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -x "$prefix/bin/$exec" ] || fail "the desktop entry starts \"$exec\", which is not installed"
  [ -f "$prefix/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "the desktop entry's icon \"$icon\" is not installed"
}

# The part of a rendered manual page under one heading.
man_section() {
  awk -v want="$2" '/^[A-Z]/ { inside = ($0 == want) } inside' <<<"$1"
}

# check_manual PREFIX LIBDIR NAMED_PREFIX: man and groff read both names of the page
# without a warning; it names every option, key script token, environment variable and
# exit status the program has, and in FILES the installed paths under the prefix it was
# installed for (NAMED_PREFIX: the tree's own, or /usr for a DESTDIR or the package).
check_manual() {
  local prefix=$1 libdir=$2 named=$3 page out err name text section
  if ! command -v man >/dev/null || ! command -v groff >/dev/null; then
    fail "man or groff is missing (scripts/deps installs man-db and groff-base)"
    return
  fi
  for name in xr-host depeschenhaus; do
    page=$prefix/share/man/man1/$name.1.gz
    err=$(LC_ALL=C MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$err" ] || fail "man -l $name.1.gz: $err"
    err=$(gzip -dc "$page" | groff -man -z -ww 2>&1)
    [ -z "$err" ] || fail "groff -man -z $name.1.gz: $err"
  done
  # One line per paragraph, so no word is hyphenated or broken.
  text=$(LC_ALL=C MANWIDTH=2000 man -l "$prefix/share/man/man1/xr-host.1.gz" 2>/dev/null)
  grep -q 'xr-host, depeschenhaus' <<<"$(man_section "$text" NAME)" || fail "the manual's NAME lacks depeschenhaus"

  local help
  help=$(env -u DISPLAY "$prefix/bin/xr-host" --help)
  section=$(man_section "$text" OPTIONS)
  for name in $(grep -oE -- '--[a-z]+' <<<"$help" | sort -u); do
    grep -qF -- "$name" <<<"$section" || fail "the manual's OPTIONS lack $name"
  done
  # The tokens of the usage's key script lines: key names, characters, modifiers, the forms
  # with a colon and wait; not the words of the descriptions.
  section=$(man_section "$text" 'KEY SCRIPTS')
  for name in $(sed -n '/^Key script:/,/^Exit status:/{/^Key script:/d;/^Exit status:/d;p}' <<<"$help" |
    tr -s ' ' '\n' | grep -vE '^[A-Z]{2,}$' | grep -E '^([A-Z][A-Za-z0-9]*(\.\.[A-Z0-9]+)?|[a-z0-9]\.\.[a-z0-9]|[A-Z][a-z]+\+|[a-z]+:[A-Z0-9,]+|wait)$'); do
    grep -qF -- "$name" <<<"$section" || fail "the manual's KEY SCRIPTS lack $name"
  done
  section=$(man_section "$text" ENVIRONMENT)
  for name in $(grep -rhoE '(getenv|GetEnvironmentVariableA)\("[A-Za-z_0-9]+"' "$source"/{host,platform,entry,mainwin,common,mailstore,viewer,panels,composer,resources} |
    sed 's/.*("\(.*\)"/\1/' | sort -u); do
    grep -qE "^ +$name\b" <<<"$section" || fail "the manual's ENVIRONMENT lacks $name, which the program reads"
  done
  section=$(man_section "$text" 'EXIT STATUS')
  for name in $(sed -n 's/.*= \([0-9]*\),.*/\1/p' "$source/host/host_status.h"); do
    grep -qE "^ +$name( |$)" <<<"$section" || fail "the manual's EXIT STATUS lacks $name"
  done
  # The keys the README's table lists, each of its comma-separated keys: new rows go into
  # both.
  section=$(man_section "$text" KEYS)
  while IFS= read -r name; do
    grep -qF -- "$name" <<<"$section" || fail "the manual's KEYS lack \"$name\" of the README's keys table"
  done < <(sed -n '/^## Keys$/,/^## [^K]/p' "$source/README.md" | awk -F'|' 'NF > 4 && $3 !~ /^ *(key|-+) *$/ { print $3 }' |
    tr -d '`' | tr ',' '\n' | sed 's/^ *//; s/ *$//' | grep -v '^$')
  section=$(man_section "$text" FILES)
  for name in share/depeschenhaus/demo/ "$libdir/depeschenhaus/"; do
    grep -qE "^ +$named/$name\$" <<<"$section" || fail "the manual's FILES does not name $named/$name"
  done
}
