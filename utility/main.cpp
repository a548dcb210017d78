// The program entry of Pellwick.
#include "Pellwick.h"
#include "resource.h"

int main(int argc, char** argv)
{
    mfc::AfxSetResourceHandle(&PellwickResources());
    if (mfc::AfxGetApp() != &theApp) return 1;
    return mfc::AfxWinMain(argc, argv);
}
