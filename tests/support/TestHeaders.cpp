// The source that the tests' precompiled headers are made for
// (tests/CMakeLists.txt): nothing of its own.
