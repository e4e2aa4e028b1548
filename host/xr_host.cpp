// xr-host, the stand-in for the terminal program: it reads its command line and opens the
// message centre as the terminal program would, or runs a mail command (--deliver,
// --import) that stores incoming mail.
#include <cstdio>
#include <string_view>
#include <vector>

#include "host_options.h"
#include "host_run.h"
#include "mail_options.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (xrhost::is_mail_command(args)) return xrhost::run_mail_command(args);
  xrhost::Options options;
  std::string error;
  if (!xrhost::parse_options(args, &options, &error)) {
    std::fprintf(stderr, "xr-host: %s (see xr-host --help)\n", error.c_str());
    return xrhost::ExitUsage;
  }
  if (options.help) {
    std::fputs(xrhost::usage_text().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(xrhost::version_text().c_str(), stdout);
    return 0;
  }
  return xrhost::run_host(options);
}
