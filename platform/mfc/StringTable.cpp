// CString::LoadString lives apart from the rest of CString so that code using
// only the strings does not pull in the application object and its windows.
#include "platform/mfc/String.h"
#include "platform/mfc/WinApp.h"

namespace mfc
{

BOOL CString::LoadString(UINT id)
{
    const ResourceModule* module = AfxGetResourceHandle();
    if (!module) return FALSE;
    auto it = module->strings.find(id);
    if (it == module->strings.end()) return FALSE;
    s_ = it->second;
    return TRUE;
}

} // namespace mfc
