# The Debian package, made by CPack from the install rules (scripts/package). Library
# dependencies come from dpkg-shlibdeps; the font the layer asks fontconfig for is named.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME depeschenhaus)
set(CPACK_PACKAGE_VENDOR "Depeschenhaus")
set(CPACK_PACKAGE_CONTACT "Depeschenhaus developers <depeschenhaus@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "message centre for packet-radio mail")
set(CPACK_PACKAGE_DESCRIPTION "Depeschenhaus reads the mail a packet-radio terminal program keeps on disk:
a folder selector, the sorted list of a folder's messages and a viewer, with
copying, moving, deleting and read marks. The command depeschenhaus opens it on
a working copy of a small demo store; xr-host --base DIR opens a host directory
of your own.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
include(CPack)
