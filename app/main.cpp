#include <iostream>

int main() {
  std::cout << "qv\n";
  return 0;
}
