// Hosts the headers the tests share, precompiled once for all of them (see tests/CMakeLists.txt).
