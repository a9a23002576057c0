#include <cstdio>

int main() {
  std::puts("ludomat");
  return 0;
}
