#include "settings.h"

std::string filename;
double rotz = 45.0;
double rotx = 33.0;
double roty = 0.0;
double perspective = 1500.0;
int rt = 1;
bool verbose = false;
bool quiet = false;
