#include "chatlog/ScanPosition.h"

#include "settings/SettingsStore.h"

namespace hl {

ScanPosition ReadScanPosition(const SettingsStore& settings)
{
    ScanPosition position;
    position.date.Year = LowSixteenBits(settings.ReadIntegerSetting("lastyear", 2000));
    position.date.Month = LowSixteenBits(settings.ReadIntegerSetting("lastmonth", 1));
    position.date.Day = LowSixteenBits(settings.ReadIntegerSetting("lastday", 1));
    position.hero = settings.ReadStringSetting("lasthero", "");
    position.startHero = settings.ReadStringSetting("starthero", "");
    return position;
}

void WriteScanPosition(SettingsStore& settings, const ScanPosition& position)
{
    settings.WriteSettings({{"lastyear", std::to_string(position.date.Year)},
                            {"lastmonth", std::to_string(position.date.Month)},
                            {"lastday", std::to_string(position.date.Day)},
                            {"lasthero", position.hero},
                            {"starthero", position.startHero}});
}

std::string FileStartHero(const ScanPosition& stored, const LogDate& fileDate, bool readLast, std::string carried)
{
    if (stored.date == fileDate)
        return readLast ? stored.startHero : std::string();
    return carried;
}

} // namespace hl
