// A tiny library that the loader's tests open by file name.
extern "C" __attribute__((visibility("default"))) int QebTestAnswer() {
    return 42;
}
