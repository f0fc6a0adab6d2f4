// The least a scripted run can cost: read the whole input, write a file of
// the picture's size. bench/run.sh times chipplan against it, built alike
// and, like it, on the C++ standard library.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main() {
  const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  std::ofstream picture("qorv.bmp", std::ios::binary);
  picture << std::string(38462, '\0');
  picture.close();
  return !input.empty() && picture ? 0 : 1;
}
