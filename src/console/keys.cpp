#include "console/keys.h"

namespace nbl {

int ReadYesNo(Console& con) {
  for (;;) {
    const std::string key = con.ReadKey();
    if (key == "Y" || key == "y") {
      con.PrintLine("Yes");
      return 1;
    }
    if (key == "N" || key == "n") {
      con.PrintLine("No");
      return 0;
    }
  }
}

void WaitForKey(Console& con) { (void)con.ReadKey(); }

}  // namespace nbl
