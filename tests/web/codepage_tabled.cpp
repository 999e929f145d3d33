// The Shift-JIS conversion of the browser build (its tables made by
// cp932_table_maker), compiled natively under another namespace so that
// cp932_table_test can hold it to the native conversion in one program.
#define platform tabled
#include "platform/codepage.cpp"
