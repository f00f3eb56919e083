/*
 * Formats times of day for axis labels and supplies the compass whose names label directions.
 */
#include "graphs/AxisLabelText.h"

#include "base/Locale.h"
#include "datamodel/CompassObj.h"

#include <QString>
#include <QTime>

#include <cmath>

namespace zav {

std::string ShortTimeLabel(double hours)
{
    int hour = static_cast<int>(std::floor(hours));
    int minute = static_cast<int>(std::lround((hours - hour) * 60));
    // Rounding can fill the hour: 5.995 gives minute 60, which becomes 6:00.
    if (minute == 60) {
        ++hour;
        minute = 0;
    }
    return QTime(hour % 24, minute)
        .toString(QString::fromStdString(CurrentLocale().ShortTimeFormat))
        .toStdString();
}

std::string EndOfDayLabel()
{
    std::string label = ShortTimeLabel(23);
    // A format that doesn't print "23", such as a 12-hour one, stays unchanged.
    if (const size_t at = label.find("23"); at != std::string::npos)
        label.replace(at, 2, "24");
    return label;
}

const TZavCompassObj &ProgramCompass()
{
    if (CompassObj)
        return *CompassObj;
    static const TZavCompassObj defaults;
    return defaults;
}

} // namespace zav
