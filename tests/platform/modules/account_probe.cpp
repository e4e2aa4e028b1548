// Prints what the layer reads from the process's account, for the account tests, which
// run it under a user database of their own: "login|full name|error of the full name".
#include <cstdio>

#include "platform/win32.h"

int main() {
  char login[64] = {};
  DWORD login_size = sizeof login;
  if (!GetUserNameA(login, &login_size)) login[0] = '\0';
  char name[64] = {};
  ULONG name_size = sizeof name;
  DWORD error = GetUserNameExA(NameDisplay, name, &name_size) ? 0 : GetLastError();
  std::printf("%s|%s|%lu\n", login, name, static_cast<unsigned long>(error));
  return 0;
}
