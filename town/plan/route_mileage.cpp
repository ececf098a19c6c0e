// The mileage from the routes, its formula in words and the field's text.

#include "route_mileage.h"

#include "ruler.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace {

constexpr double metresPerKm = 1000;

// The decimal point of a number text made a comma.
std::string withComma(const char* first, const char* last)
{
    // Copies the range and turns every '.' into ','.
    std::string text(first, last);
    for (char& c : text)
        if (c == '.')
            c = ',';
    return text;
}

std::string twoDecimals(double value)
{
    // Halves away from zero, as the calculator rounds its texts.
    value = std::round(value * 100) / 100 + 0.0;
    char digits[64];
    const auto result
        = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
    return withComma(digits, result.ptr);
}

}  // namespace

std::string mileageFieldText(double km)
{
    // Whole metres; + 0.0 turns a -0 into 0.
    const double rounded = std::round(km * metresPerKm) / metresPerKm + 0.0;
    char digits[64];
    // Without a format, to_chars writes the shortest text that reads back to the same double, so
    // 26.5 gives "26.5" and 212 gives "212".
    const auto result = std::to_chars(digits, digits + sizeof digits, rounded);
    return withComma(digits, result.ptr);
}

RouteMileage routeMileage(const TownScene& scene, const RouteTable& routes, const RouteBuses& buses)
{
    const std::optional<RoadScale> scale = measureScale(scene);
    RouteMileage mileage;
    double metres = 0;
    for (int r = 0; r < routeCountInTable; ++r) {
        const int32_t count = buses[static_cast<std::size_t>(r)];
        // A route with no buses, or a negative count, adds no term and no buses.
        if (count <= 0)
            continue;
        const double length = scale
            ? routeLength(scene, routes.routeSegments[static_cast<std::size_t>(r)], *scale)
            : 0;
        mileage.busCount += count;
        metres += count * length;
        if (!mileage.formula.empty())
            mileage.formula += " + ";
        mileage.formula += std::to_string(count) + " × " + twoDecimals(length / metresPerKm);
    }
    mileage.km = metres / metresPerKm;
    mileage.fieldText = mileageFieldText(mileage.km);
    // For example, 2 buses on 8500 m and 1 on 9500 m give 26500 m, so 26.5 km and "2 × 8,50 + 1 ×
    // 9,50 = 26,5 км". With no terms the text is just "0 км".
    mileage.formula += (mileage.formula.empty() ? "" : " = ") + mileage.fieldText + " км";
    return mileage;
}

RouteBuses spreadBuses(int64_t busCount, const RouteTable& routes)
{
    RouteBuses buses {};
    int64_t used = 0;
    for (const std::vector<int32_t>& route : routes.routeSegments)
        used += route.empty() ? 0 : 1;
    if (used == 0 || busCount < 1)
        return buses;
    // For example, 9 buses over 4 used routes gives share 2 and rest 1, so the first non-empty
    // route gets 3 and the others 2.
    const int64_t share = busCount / used;
    int64_t rest = busCount % used;
    for (int r = 0; r < routeCountInTable; ++r) {
        if (routes.routeSegments[static_cast<std::size_t>(r)].empty())
            continue;
        const int64_t count = share + (rest > 0 ? 1 : 0);
        rest -= rest > 0 ? 1 : 0;
        buses[static_cast<std::size_t>(r)]
            = static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX));
    }
    return buses;
}

std::string lengthKmText(double km)
{
    return twoDecimals(km);
}
