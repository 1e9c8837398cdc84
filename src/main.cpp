/*
 * Hands the whole run, exit code included, to the application class.
 */
#include "SuiteApplication.h"

int main(int argc, char **argv)
{
    return SuiteApplication::run(argc, argv);
}
