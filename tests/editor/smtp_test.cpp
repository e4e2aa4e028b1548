// A real mail command: msmtp hands the composer's message to an SMTP sink on 127.0.0.1
// (aiosmtpd, Debian's, so /usr/bin/python3), and Python's email parser reads what arrived: the header, the charset and
// the text as written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/editor.h"
#include "support/fixtures.h"

namespace {

TEST(EditorSmtp, MsmtpDeliversTheMessageAsWritten) {
  xrtest::TempDir dir;
  // The sink runs in the background, so the zero status below only says that the shell started it.
  // The sign that it is ready is the port number it writes to its output, the file "port".
  std::string sink = "/usr/bin/python3 " XR_SOURCE_DIR "/tests/editor/smtp_sink.py " + dir.file("received") + " > " +
                     dir.file("port") + " 2>" + dir.file("sink.log") + " &";
  ASSERT_EQ(std::system(sink.c_str()), 0);
  std::string port;
  // Waits at most 300 times 20 ms, about six seconds. A number without its line end may be half
  // written, so it is thrown away and read again.
  for (int i = 0; i < 300 && port.empty(); ++i) {
    port = xrtest::read_file(dir.file("port"));
    if (port.empty() || port.back() != '\n') port.clear(), Sleep(20);
  }
  ASSERT_FALSE(port.empty()) << xrtest::read_file(dir.file("sink.log"));
  port.pop_back();
  xrtest::write_file(dir.file("msmtprc"), "");
  ::chmod(dir.file("msmtprc").c_str(), 0600);

  editor::Draft d;
  d.from = "J\xF6rg M\xFCller <dl9xr@example.org>";
  d.to = "dk4kb@example.net";
  d.subject = "Gr\xFC\xDF" "e vom Fieldday";
  // The line with a single dot would end the message in SMTP if it were sent as it stands. It must
  // arrive as text, with "Ende" still behind it.
  d.text = "Hallo Karl-Heinz,\r\n\r\nbis Samstag \xFC" "ber den Berg.\r\n.\r\nEnde\r\n";
  std::string message = editor::ComposeMessage(d, editor::DateNow(), editor::NewMessageId());
  // With -t msmtp takes the recipient from the message's own To field, so the header the composer
  // wrote also decides the delivery.
  std::string command = "/usr/bin/msmtp --file=" + dir.file("msmtprc") + " --host=127.0.0.1 --port=" + port +
                        " --from=dl9xr@example.org -t";
  editor::HandOver r = editor::HandToCommand(command, message, dir.folder("Ausgang"), 20000);
  ASSERT_TRUE(r.sent()) << r.reason;

  // The default policy decodes the encoded words, so the names print as readable text. The line on
  // Status must print False: that field belongs to the store and must not go out with the mail.
  std::string check = "/usr/bin/python3 -c '"
                      "import email, email.policy, sys\n"
                      "m = email.message_from_binary_file(open(sys.argv[1], \"rb\"), policy=email.policy.default)\n"
                      "print(m[\"From\"]); print(m[\"To\"]); print(m[\"Subject\"]); print(m.get_content_charset())\n"
                      "print(\"Status\" in m); sys.stdout.write(m.get_content())' " +
                      dir.file("received") + " > " + dir.file("parsed");
  ASSERT_EQ(std::system(check.c_str()), 0);
  // The parser's output is UTF-8 with plain LF ends, so the umlauts are two bytes each here,
  // although the draft held them as single windows-1252 bytes.
  EXPECT_EQ(xrtest::read_file(dir.file("parsed")),
            "J\xC3\xB6rg M\xC3\xBCller <dl9xr@example.org>\ndk4kb@example.net\nGr\xC3\xBC\xC3\x9F" "e vom Fieldday\n"
            "windows-1252\nFalse\nHallo Karl-Heinz,\n\nbis Samstag \xC3\xBC" "ber den Berg.\n.\nEnde\n");
}

}  // namespace
