// The exit statuses of xr-host.
#pragma once

namespace xrhost {

enum ExitStatus : int {
  ExitClosed = 0,        // the message centre was opened and closed
  ExitUsage = 1,         // a usage error, or a host directory that cannot be used
  ExitNotLoaded = 2,     // libxr.so missing, not loadable, without GV or CreateXR; no display
  ExitRefused = 3,       // GV refused the interface version
  ExitStuck = 4,         // on the headless display the message centre did not close
  ExitNoPicture = 5,     // a picture of --screenshot or of a shot: token was not written
};

}  // namespace xrhost
