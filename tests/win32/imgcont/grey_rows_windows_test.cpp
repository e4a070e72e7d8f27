// The grey-row kernels as the Windows build compiles them (MinGW's code for SSE2, SSSE3 and AVX2,
// and its question to the processor), checked under Wine with the same cases as natively.
#include "unit/imgcont/grey_rows_test.cpp"
