# The README's quick start is the example's code, whole, so that what a
# reader copies is what the tests build and click.
#   cmake -DREADME=README.md -DEXAMPLE=examples/quick-start/main.cpp -P ReadmeShowsExample.cmake
file(READ ${README} readme)
file(READ ${EXAMPLE} example)
string(FIND "${readme}" "```cpp\n${example}```\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "README.md does not show ${EXAMPLE} whole in a ```cpp block")
endif()
