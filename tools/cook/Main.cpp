/*
 * Passes the command line to CookMain, whose result becomes the exit code.
 */
#include "cook/steps/CookMain.h"

int main(int argc, char** argv) {
    return kestrel::cook::CookMain(argc, argv);
}
