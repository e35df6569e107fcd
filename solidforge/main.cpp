/*
 * Passes the command line to the generator and returns its exit status.
 */
#include "driver.h"

int main(int argc, char** argv)
{
    return solidforge::run(argc, argv);
}
