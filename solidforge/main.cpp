#include "driver.h"

int main(int argc, char** argv)
{
    return solidforge(argc, argv);
}
