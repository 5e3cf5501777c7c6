// A library that loads but has no vxerrout.
extern "C" __attribute__((visibility("default"))) int not_vxerrout() { return 0; }
