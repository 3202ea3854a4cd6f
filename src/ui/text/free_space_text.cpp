#include "ui/text/free_space_text.h"

#include "ui/text/bi.h"

namespace orvane {

QString freeSpaceText(StoreFault fault)
{
    switch (fault) {
    case StoreFault::DiskFull:
        return t(Bi{u"The disk is full: free some space, then try again.", u"磁盘已满：请释放一些空间后再试。"});
    case StoreFault::QuotaExceeded:
        return t(Bi{u"Your disk quota is used up: free some of your space, then try again.",
                    u"您的磁盘配额已用完：请释放一些空间后再试。"});
    case StoreFault::Other:
    case StoreFault::NewerVersion:
    case StoreFault::Damaged:
        break;
    }
    return {};
}

} // namespace orvane
