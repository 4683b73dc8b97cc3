// A shared library that is not the PDF component, to be found under its name.
extern "C" __attribute__((visibility("default"))) int CasewrightNotAPdfComponent() {
  return 0;
}
