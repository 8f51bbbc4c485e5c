#include <iostream>

#include "app/program_flow.h"

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    return RunTovrik(argc, argv);
}
