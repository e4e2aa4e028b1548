// A test module without DllMain that links a library which has one.
extern "C" int xrtest_dependency_value();

extern "C" int xrtest_plain_value() { return xrtest_dependency_value() + 1; }
