// The Russian table: what each kind of fault says in the route planner's
// window, for a planner who reads no English. File names, numbers and the
// file's own words stay as they are.

#include "drawing_layout.h"
#include "fault_say.h"
#include "fault_texts.h"
#include "number_reader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// There is no place field: russianLine writes the same kind of prefix for every fault, so every
// row starts right after it.
struct RussianRow {
    FaultKind kind;
    SayFault say;
};

// The form of a noun after the count `n`: "1 маршрут", "2 маршрута", "5 маршрутов".
const char* plural(long long n, const char* one, const char* few, const char* many)
{
    // The form follows the last two digits of the absolute value. 11 to 14 take the many form, and
    // otherwise a last digit of 1 takes the one form and 2 to 4 take the few form. For example, 21
    // gives "маршрут", 23 gives "маршрута", and 12 and 105 give "маршрутов".
    const long long tens = std::llabs(n) % 100;
    const long long units = tens % 10;
    if (tens >= 11 && tens <= 14)
        return many;
    if (units == 1)
        return one;
    if (units >= 2 && units <= 4)
        return few;
    return many;
}

// "единица" after a distance in the file's units; a fraction takes "единицы".
const char* unitsNamed(double apart)
{
    // The floor test comes before the cast, so a fraction such as 2.5 never reaches plural()
    // truncated to 2. Whole distances then follow the count: 1 gives "единица", 3 gives "единицы"
    // and 5 gives "единиц".
    if (apart != std::floor(apart))
        return "единицы";
    return plural(static_cast<long long>(apart), "единица", "единицы", "единиц");
}

// ... after "на": "на 1 единицу".
const char* unitsBy(double apart)
{
    // This is the form after "на": 1 gives "единицу", 3 gives "единицы" and 7 gives "единиц". A
    // fraction again takes "единицы".
    if (apart != std::floor(apart))
        return "единицы";
    return plural(static_cast<long long>(apart), "единицу", "единицы", "единиц");
}

const char* russianReason(const FaultSay& s)
{
    // This switch words the read result itself rather than using describeNumberRead. ok, and any
    // value outside the enum, fall through to the general text after the switch.
    switch (static_cast<NumberRead>(s.whole(0))) {
    case NumberRead::ok:
        break;
    case NumberRead::endOfFile:
        return "файл закончился раньше";
    case NumberRead::notANumber:
        return "там стоит не число";
    case NumberRead::outOfRange:
        return "число вне допустимых пределов";
    }
    return "число не читается";
}

// An end of a road: "начало" or "конец", and after "от": "начала", "конца".
const char* endNamed(const FaultSay& s, std::size_t k)
{
    // numbers[k] is the end flag: 0 is the start and any other value is the end. This is the form
    // used where the end is the subject.
    return s.whole(k) != 0 ? "конец" : "начало";
}

const char* endOf(const FaultSay& s, std::size_t k)
{
    // This is the same flag, in the form that follows "от".
    return s.whole(k) != 0 ? "конца" : "начала";
}

// "ломаная из 3 точек", "сплайн (код 3)": an object's kind from its code
// (numbers[k]) and its point count (numbers[k + 1]).
std::string russianShape(const FaultSay& s, std::size_t k)
{
    // The point count is in the genitive after "из": 1 gives "из 1 точки", 3 gives "из 3 точек",
    // and 21 gives "из 21 точки", because 21 ends in 1.
    const long long code = s.whole(k);
    const long long points = s.whole(k + 1);
    if (code == polylineCode)
        return "ломаная из " + std::to_string(points) + " "
            + plural(points, "точки", "точек", "точек");
    const char* kinds[]
        = {"описание цвета", "эллипс", "ломаная", "сплайн", "текст", "дуга", "группа объектов"};
    const std::string kind
        = code >= 0 && code < static_cast<long long>(std::size(kinds)) ? kinds[code] : "объект";
    return kind + " (код " + std::to_string(code) + ")";
}

// "в строке эллипса": an object's kind after "строка".
const char* objectOf(long long code)
{
    // The forms here are the ones that follow "строке", covering codes 0 to 5. A compound or any
    // other code reads as "объекта".
    const char* kinds[] = {"описания цвета", "эллипса", "ломаной", "сплайна", "текста", "дуги"};
    return code >= 0 && code < static_cast<long long>(std::size(kinds)) ? kinds[code] : "объекта";
}

// What XFig 3.2 writes on each header line, after "пишет".
const char* russianHeaderLineWhat(long long line)
{
    // Lines are counted from 1 and looked up at what[line - 1]. The texts are in the form that
    // follows "пишет", and a number out of range gives "строку заголовка".
    const char* what[drawingHeaderLines] = {
        "строку версии формата",
        "ориентацию листа (альбомную или книжную)",
        "выравнивание (по центру или по левому краю)",
        "единицы измерения (метрические или дюймы)",
        "размер бумаги, например А4",
        "увеличение, например 100.00",
        "число страниц (одна или несколько)",
        "прозрачный цвет, например -2",
        "разрешение и систему координат, например 1200 2",
    };
    return line >= 1 && line <= drawingHeaderLines ? what[line - 1] : "строку заголовка";
}

// What the viewer reads of a drawing, for the texts that say it.
std::string objectsRead()
{
    // Each count picks its own noun form. With the layout's constants this gives "102 объекта: 2
    // эллипса, 27 кварталов и 73 дороги", since 102 ends in 2, 27 in 7 and 73 in 3.
    return std::to_string(lastRoadObject) + " "
        + plural(lastRoadObject, "объект", "объекта", "объектов") + ": "
        + std::to_string(markersInDrawing) + " "
        + plural(markersInDrawing, "эллипс", "эллипса", "эллипсов") + ", "
        + std::to_string(blocksInDrawing) + " "
        + plural(blocksInDrawing, "квартал", "квартала", "кварталов") + " и "
        + std::to_string(segmentsInDrawing) + " "
        + plural(segmentsInDrawing, "дорогу", "дороги", "дорог");
}

// How far a marker lies from the roads: "5,00 км" by the drawing's scale,
// else "8000 ед. чертежа".
std::string farText(const FaultSay& s)
{
    // The buffer of 64 bytes bounds what snprintf writes. A non-negative number(0) is the distance
    // in km, and its point becomes a comma, so 5.0 reads "5,00 км". Otherwise number(1) is printed
    // in drawing units.
    char text[64];
    if (s.number(0) >= 0) {
        std::snprintf(text, sizeof text, "%.2f км", s.number(0));
        for (char* c = text; *c != '\0'; ++c)
            if (*c == '.')
                *c = ',';
    } else {
        std::snprintf(text, sizeof text, "%.4g ед. чертежа", s.number(1));
    }
    return text;
}

// The rows stand in FaultKind order, for the same lookup by index as the English table; the
// static_assert after the table checks this with oneRowPerKind. There is no place field, so no row
// names the file itself.
constexpr RussianRow russianRows[] = {
    {FaultKind::fileNotFound, [](FaultSay& s) { s("файл не найден"); }},
    {FaultKind::fileCannotBeRead, [](FaultSay& s) { s("файл не удаётся прочитать"); }},
    {FaultKind::fileNotRegular,
        [](FaultSay& s) {
            s("это не обычный файл, а устройство, канал или сокет: программа его не читает");
        }},
    {FaultKind::fileTooLarge,
        [](FaultSay& s) {
            // After "больше" the count takes the genitive: 1 gives "1 байта" and 100 gives "100
            // байт".
            s("файл больше %lld %s, столько файл города занимать не может: программа его не "
              "читает",
                s.whole(0), plural(s.whole(0), "байта", "байт", "байт"));
        }},
    {FaultKind::headerLineMissing,
        [](FaultSay& s) {
            // numbers[0] is the header line the file did not reach.
            s("файл закончился раньше строки %lld заголовка; программа просмотра пропускает "
              "девять строк заголовка",
                s.whole(0));
        }},
    {FaultKind::markerUnread,
        [](FaultSay& s) {
            // The reason comes last here, after a colon, where the English line puts it first. It
            // is still read from numbers[0].
            s("программа просмотра не может прочитать эллипс метки %d: %s", s.marker(),
                russianReason(s));
        }},
    {FaultKind::blockHeaderUnread,
        [](FaultSay& s) {
            s("программа просмотра не может прочитать заголовок квартала %d: %s", s.block(),
                russianReason(s));
        }},
    {FaultKind::blockPointUnread,
        [](FaultSay& s) {
            // numbers[1] is the point number, because numbers[0] holds the read result.
            s("программа просмотра не может прочитать точку %lld квартала %d: %s", s.whole(1),
                s.block(), russianReason(s));
        }},
    {FaultKind::roadHeaderUnread,
        [](FaultSay& s) {
            s("программа просмотра не может прочитать заголовок дороги %d: %s", s.road(),
                russianReason(s));
        }},
    {FaultKind::roadPointsUnread,
        [](FaultSay& s) {
            s("программа просмотра не может прочитать точки дороги %d: %s", s.road(),
                russianReason(s));
        }},
    {FaultKind::routeCountUnread,
        [](FaultSay& s) {
            s("программа просмотра не может прочитать число дорог маршрута %d: %s", s.route(),
                russianReason(s));
        }},
    {FaultKind::routeNumberUnread,
        [](FaultSay& s) {
            // numbers[1] says which number failed and numbers[2] how many the route has. The
            // reason comes last.
            s("программа просмотра не может прочитать номер %lld из %lld в маршруте %d: %s",
                s.whole(1), s.whole(2), s.route(), russianReason(s));
        }},
    {FaultKind::routeNamesMissingRoad,
        [](FaultSay& s) {
            s("в маршруте %d указана дорога %d, которой нет на чертеже: программа просмотра её "
              "пропускает",
                s.route(), s.road());
        }},
    {FaultKind::busRouteEmpty,
        [](FaultSay& s) { s("на маршруте %d есть автобусы, но нет ни одной дороги", s.route()); }},
    {FaultKind::busRouteUnknownRoad,
        [](FaultSay& s) {
            s("в маршруте %d указана дорога %d, которой нет на чертеже", s.route(), s.road());
        }},
    {FaultKind::busRouteGap,
        [](FaultSay& s) {
            s("маршрут %d: дороги %d и %lld нельзя проехать одну за другой (разрыв)", s.route(),
                s.road(), s.whole(0));
        }},
    {FaultKind::busRouteNotFromDepot,
        [](FaultSay& s) { s("маршрут %d начинается не у депо", s.route()); }},
    {FaultKind::busRouteNotToUniversity,
        [](FaultSay& s) { s("маршрут %d не доходит до университета", s.route()); }},
    {FaultKind::routeMarkerFar,
        [](FaultSay& s) {
            const bool depot = s.marker() == 0;
            // The flag picks three words. First the place as a subject, then the verb, and last
            // the place after "у": "депо" keeps one form, while "университет" becomes
            // "университета".
            s("маршрут %d: %s в %s от ближайшего конца дороги; маршрут %s там дорогой %d, а не "
              "у %s",
                s.route(), depot ? "депо" : "университет", farText(s).c_str(),
                depot ? "начинается" : "кончается", s.road(), depot ? "депо" : "университета");
        }},
    {FaultKind::busRoutesWithoutScale,
        [](FaultSay& s) {
            s("дорога 1 задаёт масштаб, но у неё нет пригодной длины, поэтому длины маршрутов "
              "неизвестны");
        }},

    {FaultKind::carriageReturnLineEnds,
        [](FaultSay& s) {
            // The line number comes from the fault itself, not from its numbers.
            s("строка %d кончается одним возвратом каретки, без перевода строки; программа "
              "просмотра разделяет строки только по переводу строки и не найдёт девять строк "
              "заголовка",
                s.fault.line);
        }},
    {FaultKind::fileEndsInHeader,
        [](FaultSay& s) {
            s("файл кончается внутри заголовка; в заголовке XFig 3.2 девять строк");
        }},
    {FaultKind::commentInHeader,
        [](FaultSay& s) {
            // The count of comment lines picks the form of "строка": 1 gives "строка", 3 "строки"
            // and 5 "строк".
            s("комментарий внутри заголовка (%lld %s); программа просмотра пропускает ровно девять "
              "строк заголовка и прочтёт строку разрешения как числа",
                s.whole(0), plural(s.whole(0), "строка", "строки", "строк"));
        }},
    {FaultKind::unexpectedHeaderLine,
        [](FaultSay& s) {
            // numbers[0] is both printed and used to pick what XFig writes on that header line.
            s("строка %lld заголовка — %s; здесь XFig 3.2 пишет %s", s.whole(0), s.token(0),
                russianHeaderLineWhat(s.whole(0)));
        }},
    {FaultKind::byteOrderMark,
        [](FaultSay& s) {
            s("перед строкой версии стоит невидимая метка порядка байтов; программа просмотра "
              "пропускает эту строку целиком и читает чертёж так, как он записан");
        }},
    {FaultKind::noObjectCodeReadAsNumbers,
        [](FaultSay& s) {
            s("%s — не код объекта XFig; программа просмотра прочтёт эту строку как числа "
              "предыдущего объекта",
                s.token(0));
        }},
    {FaultKind::noObjectCodeUnreadable,
        [](FaultSay& s) {
            s("%s — не код объекта XFig; программа просмотра не сможет прочитать его как число",
                s.token(0));
        }},
    {FaultKind::unknownObjectCode,
        [](FaultSay& s) { s("в XFig 3.2 нет объекта с кодом %lld", s.whole(0)); }},
    {FaultKind::commentBeforeLastRoad,
        [](FaultSay& s) {
            // This has the same count and the same word forms as a comment inside the header.
            s("комментарий (%lld %s) до последней дороги; здесь программа просмотра читает "
              "только числа",
                s.whole(0), plural(s.whole(0), "строка", "строки", "строк"));
        }},
    {FaultKind::colourBeforeLastRoad,
        [](FaultSay& s) {
            s("описание цвета (код 0) до последней дороги; программа просмотра прочтёт его как "
              "числа объекта");
        }},
    {FaultKind::compoundBeforeLastRoad,
        [](FaultSay& s) {
            s("начало группы объектов (код 6) до последней дороги; программа просмотра прочтёт "
              "эту строку как числа объекта");
        }},
    {FaultKind::compoundEndBeforeLastRoad,
        [](FaultSay& s) {
            s("конец группы объектов (код -6) до последней дороги; программа просмотра прочтёт "
              "его как число объекта");
        }},
    {FaultKind::drawingEndsAfterObject,
        [](FaultSay& s) {
            // The objects the viewer reads are spelled out in full by objectsRead().
            s("чертёж кончается после объекта %d; программа просмотра читает %s", s.object(),
                objectsRead().c_str());
        }},
    {FaultKind::valuesAfterLastPoint,
        [](FaultSay& s) {
            // The count picks the form of "значение", and 1 takes "его" where any other count
            // takes "их".
            s("объект %d: после его последней точки ещё %lld %s; программа просмотра прочтёт %s "
              "как числа следующего объекта",
                s.object(), s.whole(0), plural(s.whole(0), "значение", "значения", "значений"),
                s.whole(0) == 1 ? "его" : "их");
        }},
    {FaultKind::objectValueCount,
        [](FaultSay& s) {
            // numbers[1] is the object code and numbers[2] the count XFig expects. A text (code 4)
            // also has its string added.
            s("объект %d: в его строке %lld %s, а в строке %s XFig 3.2 их %lld%s", s.object(),
                s.whole(0), plural(s.whole(0), "значение", "значения", "значений"),
                objectOf(s.whole(1)), s.whole(2),
                s.whole(1) == textCode ? " и затем сам текст" : "");
        }},
    {FaultKind::pictureLine,
        [](FaultSay& s) {
            s("у объекта %d есть строка с картинкой (%s); программа просмотра не сможет прочитать "
              "её как числа",
                s.object(), s.token(0));
        }},
    {FaultKind::drawingEndsInsideObject,
        [](FaultSay& s) {
            // The total (numbers[1]) is printed before the number present (numbers[0]), the
            // reverse of the English order, because the phrase is "из его N точек есть M".
            s("чертёж кончается внутри объекта %d: из его %lld %s есть %lld; программа просмотра "
              "читает %s",
                s.object(), s.whole(1), plural(s.whole(1), "точки", "точек", "точек"), s.whole(0),
                objectsRead().c_str());
        }},
    {FaultKind::pointsMissing,
        [](FaultSay& s) {
            // This uses the same reversed order: total first, then how many are there.
            s("объект %d: из его %lld %s есть только %lld; программа просмотра прочтёт числа "
              "следующего объекта как его точки",
                s.object(), s.whole(1), plural(s.whole(1), "точки", "точек", "точек"), s.whole(0));
        }},
    {FaultKind::forwardArrowLine,
        [](FaultSay& s) {
            // numbers[0] is how many numbers the arrow line holds. It picks "число", "числа" or
            // "чисел".
            s("у объекта %d есть строка стрелки на конце линии; программа просмотра прочтёт её "
              "%lld %s как точки и неверно прочтёт всё, что дальше",
                s.object(), s.whole(0), plural(s.whole(0), "число", "числа", "чисел"));
        }},
    {FaultKind::backwardArrowLine,
        [](FaultSay& s) {
            s("у объекта %d есть строка стрелки в начале линии; программа просмотра прочтёт её "
              "%lld %s как точки и неверно прочтёт всё, что дальше",
                s.object(), s.whole(0), plural(s.whole(0), "число", "числа", "чисел"));
        }},
    {FaultKind::wholeBeyondFloat,
        [](FaultSay& s) {
            // 16777216 is 2 to the power 24, up to which a float holds every whole number exactly.
            s("объект %d: %s будет прочитано как %.0f; число с плавающей точкой хранит целые числа "
              "точно только до 16777216",
                s.object(), s.token(0), s.number(0));
        }},
    {FaultKind::notPlainWholeReadAs,
        [](FaultSay& s) {
            // %.9g gives nine significant digits, enough to tell any two floats apart.
            s("объект %d: %s — не простое целое число; программа просмотра прочтёт его как %.9g",
                s.object(), s.token(0), s.number(0));
        }},
    {FaultKind::notPlainDecimalReadAs,
        [](FaultSay& s) {
            s("объект %d: %s — не простая десятичная дробь; программа просмотра прочтёт её как "
              "%.9g",
                s.object(), s.token(0), s.number(0));
        }},
    {FaultKind::notPlainWholeUnreadable,
        [](FaultSay& s) {
            s("объект %d: %s — не простое целое число; программа просмотра не сможет его "
              "прочитать",
                s.object(), s.token(0));
        }},
    {FaultKind::notPlainDecimalUnreadable,
        [](FaultSay& s) {
            s("объект %d: %s — не простая десятичная дробь; программа просмотра не сможет её "
              "прочитать",
                s.object(), s.token(0));
        }},
    {FaultKind::otherNotation,
        [](FaultSay& s) {
            // The tail is built here rather than with a helper, so that the noun after "ещё"
            // follows the Russian count rule. At 0 it is empty.
            const long long more = s.whole(0);
            const std::string also = more == 0 ? ""
                                               : " (и ещё " + std::to_string(more) + " "
                    + plural(more, "число", "числа", "чисел") + ")";
            s("%s%s записано с десятичной точкой или порядком там, где XFig пишет целое число; "
              "программа просмотра читает то же значение",
                s.token(0), also.c_str());
        }},
    {FaultKind::unreadObjects,
        [](FaultSay& s) {
            // "первые %d объекта" fixes the form "объекта", which agrees with lastRoadObject, 102.
            // Another count may need another form.
            s("после последней дороги есть %lld %s, кроме текстов (начиная с объекта %d); "
              "программа просмотра читает только первые %d объекта и %s пропускает",
                s.whole(0), plural(s.whole(0), "объект", "объекта", "объектов"), s.object(),
                lastRoadObject, s.whole(0) == 1 ? "его" : "их");
        }},
    {FaultKind::markerNotEllipse,
        [](FaultSay& s) {
            s("объект %d — %s; метка %d должна быть эллипсом (код 1)", s.object(),
                russianShape(s, 0).c_str(), s.marker());
        }},
    {FaultKind::roadShapeWhereBlock,
        [](FaultSay& s) {
            // numbers[0] is the count of blocks found before the first road, with the matching
            // form of "квартал".
            s("объект %d — ломаная из 2 точек на месте квартала %d: в чертеже до первой дороги "
              "%lld %s; программа просмотра читает %d",
                s.object(), s.block(), s.whole(0),
                plural(s.whole(0), "квартал", "квартала", "кварталов"), blocksInDrawing);
        }},
    {FaultKind::blockNotPolyline,
        [](FaultSay& s) {
            // russianShape reads the code from numbers[0] and the point count from numbers[1].
            s("объект %d — %s; квартал %d должен быть замкнутой ломаной (код 2)", s.object(),
                russianShape(s, 0).c_str(), s.block());
        }},
    {FaultKind::blockNotClosed,
        [](FaultSay& s) {
            // number(0) and number(1) are the last point, and number(2) and number(3) are the
            // first.
            s("объект %d (квартал %d) не замкнут: его последняя точка (%g %g) не совпадает с "
              "первой (%g %g)",
                s.object(), s.block(), s.number(0), s.number(1), s.number(2), s.number(3));
        }},
    {FaultKind::tooFewRoads,
        [](FaultSay& s) {
            // The shape uses numbers[0] and numbers[1], so the road count the drawing holds is
            // kept in numbers[2].
            s("объект %d — %s на месте дороги %d: в чертеже %lld %s (ломаных из 2 точек); "
              "программа просмотра читает %d",
                s.object(), russianShape(s, 0).c_str(), s.road(), s.whole(2),
                plural(s.whole(2), "дорога", "дороги", "дорог"), segmentsInDrawing);
        }},
    {FaultKind::tooManyBlocks,
        [](FaultSay& s) {
            // numbers[2] here is the count of blocks before the first road.
            s("объект %d — %s на месте дороги %d: в чертеже до первой дороги %lld %s (ломаных не "
              "из 2 точек); программа просмотра читает %d",
                s.object(), russianShape(s, 0).c_str(), s.road(), s.whole(2),
                plural(s.whole(2), "квартал", "квартала", "кварталов"), blocksInDrawing);
        }},
    {FaultKind::roadNotPolyline,
        [](FaultSay& s) {
            s("объект %d — %s; дорога должна быть ломаной (код 2) из 2 точек", s.object(),
                russianShape(s, 0).c_str());
        }},
    {FaultKind::scaleRoadWithoutLength,
        [](FaultSay& s) {
            // Road 1 sets the 1000 m scale, so without its length nothing can be measured.
            s("у дороги %d (объект %d) нет длины: обе её точки — (%g %g); дорога 1 задаёт масштаб "
              "1000 м, поэтому программа просмотра не запишет ни длины маршрутов, ни матрицу "
              "расстояний",
                s.road(), s.object(), s.number(0), s.number(1));
        }},
    {FaultKind::roadWithoutLength,
        [](FaultSay& s) {
            s("у дороги %d (объект %d) нет длины: обе её точки — (%g %g); программа просмотра не "
              "включит её в матрицу расстояний",
                s.road(), s.object(), s.number(0), s.number(1));
        }},
    {FaultKind::roadTooShort,
        [](FaultSay& s) {
            // The unit's form follows the length, and a fractional one such as 0.5 takes
            // "единицы".
            s("дорога %d (объект %d) длиной всего %.4g %s: её концы выглядят как одна точка",
                s.road(), s.object(), s.number(0), unitsNamed(s.number(0)));
        }},
    {FaultKind::roadOnTopOf,
        [](FaultSay& s) {
            s("дорога %d (объект %d) нарисована поверх дороги %lld; в матрице расстояний между "
              "двумя точками остаётся только одна дорога",
                s.road(), s.object(), s.whole(0));
        }},
    {FaultKind::roadOnTopOfReversed,
        [](FaultSay& s) {
            s("дорога %d (объект %d) нарисована поверх дороги %lld в обратном направлении; в "
              "матрице расстояний между двумя точками остаётся только одна дорога",
                s.road(), s.object(), s.whole(0));
        }},
    {FaultKind::nearMiss,
        [](FaultSay& s) {
            // The first end is the subject, so it uses endNamed. The second follows "от", so it
            // uses endOf. The distance, number(3), takes its unit after "на". The numbers are laid
            // out as in the English line.
            s("%s дороги %d (%g %g) отстоит на %.4g %s от %s дороги %lld (%g %g), но не "
              "совпадает с ним; программа просмотра соединяет только совпадающие точки",
                endNamed(s, 0), s.road(), s.number(1), s.number(2), s.number(3),
                unitsBy(s.number(3)), endOf(s, 5), s.whole(4), s.number(6), s.number(7));
        }},
    {FaultKind::markerNearRoad,
        [](FaultSay& s) {
            // The distance is number(5) and the road end's flag is numbers[2]. Marker n is ellipse
            // n + 1, because markers are counted from 0.
            s("метка %d (начальная точка %g %g эллипса %d) не лежит ни на одном конце дороги; %s "
              "дороги %d (%g %g) отстоит от неё на %.4g %s",
                s.marker(), s.number(0), s.number(1), s.marker() + 1, endNamed(s, 2), s.road(),
                s.number(3), s.number(4), s.number(5), unitsBy(s.number(5)));
        }},
    {FaultKind::markerOffRoads,
        [](FaultSay& s) {
            s("метка %d (начальная точка %g %g эллипса %d) не лежит ни на одном конце дороги",
                s.marker(), s.number(0), s.number(1), s.marker() + 1);
        }},
    {FaultKind::blocksWithoutExtent,
        [](FaultSay& s) {
            s("у кварталов нет размеров, по которым программа просмотра могла бы задать масштаб: "
              "она покажет чертёж без масштабирования");
        }},
    {FaultKind::roadEndTooFar,
        [](FaultSay& s) {
            // The end flag is numbers[0], and its point is number(1) and number(2).
            s("%s дороги %d (%g %g) лежит слишком далеко от кварталов для вычислений программы "
              "просмотра с плавающей точкой",
                endNamed(s, 0), s.road(), s.number(1), s.number(2));
        }},
    {FaultKind::pointsMerged,
        [](FaultSay& s) {
            // Both ends are subjects, so both use endNamed, with flags at numbers[0] and
            // numbers[4].
            s("%s дороги %d (%g %g) и %s дороги %lld (%g %g) в файле различны, но в вычислениях "
              "программы просмотра с плавающей точкой становятся одной точкой",
                endNamed(s, 0), s.road(), s.number(1), s.number(2), endNamed(s, 4), s.whole(3),
                s.number(5), s.number(6));
        }},
    {FaultKind::lengthsOff,
        [](FaultSay& s) {
            // After "у" the count takes the genitive: 1 gives "дороги", and 2 or 5 give "дорог".
            // At 0 the tail is left out.
            const long long more = s.whole(2);
            const std::string also = more == 0 ? ""
                                               : " (и ещё у " + std::to_string(more) + " "
                    + plural(more, "дороги", "дорог", "дорог") + ")";
            s("по чертежу длина дороги %d — %.6g м, а программа просмотра в вычислениях с "
              "плавающей точкой получает %.6g м%s: координаты чертежа слишком велики для длин его "
              "дорог",
                s.road(), s.number(0), s.number(1), also.c_str());
        }},

    {FaultKind::routeTokenNotNumber,
        [](FaultSay& s) {
            s("%s — не число; программа просмотра остановится здесь и не покажет ни одного "
              "маршрута",
                s.token(0));
        }},
    {FaultKind::routeNumberTooLarge,
        [](FaultSay& s) {
            s("%s — слишком большое число для программы просмотра; она остановится здесь и не "
              "покажет ни одного маршрута",
                s.token(0));
        }},
    {FaultKind::routeNumberSplit,
        [](FaultSay& s) {
            // token(0) is the whole text, numbers[0] is the leading number read, and token(1) is
            // what is left.
            s("%s будет прочитано как %lld, а за ним %s", s.token(0), s.whole(0), s.token(1));
        }},
    {FaultKind::octalNumber,
        [](FaultSay& s) {
            s("%s будет прочитано как %lld: из-за ведущего нуля число читается как восьмеричное",
                s.token(0), s.whole(0));
        }},
    {FaultKind::hexadecimalNumber,
        [](FaultSay& s) {
            s("%s записано в шестнадцатеричной системе; программа просмотра читает его как %lld, "
              "как и записано",
                s.token(0), s.whole(0));
        }},
    {FaultKind::fewerRoutes,
        [](FaultSay& s) {
            // The count of routes found picks the form of "маршрут".
            s("в файле %lld %s; программа просмотра читает шесть и, если файл кончается раньше, "
              "не показывает ни одного",
                s.whole(0), plural(s.whole(0), "маршрут", "маршрута", "маршрутов"));
        }},
    {FaultKind::negativeCount,
        [](FaultSay& s) {
            s("у маршрута %d число дорог %lld; программа просмотра считает его пустым", s.route(),
                s.whole(0));
        }},
    {FaultKind::routeEndsEarly,
        [](FaultSay& s) {
            // The route's total, numbers[1], picks the form of "номер" after "из": 1 gives
            // "номера", and 2 or 5 give "номеров".
            s("маршрут %d обрывается после %lld из %lld %s дорог; если файл кончается раньше, "
              "программа просмотра не показывает ни одного маршрута",
                s.route(), s.whole(0), s.whole(1),
                plural(s.whole(1), "номера", "номеров", "номеров"));
        }},
    {FaultKind::segmentOutsideDrawing,
        [](FaultSay& s) {
            // Route segments are counted from 0, so the last is 72.
            s("в маршруте %d указана дорога %d; на чертеже дороги с номерами от 0 до %d", s.route(),
                s.road(), segmentsInDrawing - 1);
        }},
    {FaultKind::segmentTwiceInARow,
        [](FaultSay& s) {
            s("в маршруте %d дорога %d указана дважды подряд", s.route(), s.road());
        }},
    {FaultKind::routeGap,
        [](FaultSay& s) {
            s("маршрут %d: у дорог %d и %lld нет общего конца (разрыв)", s.route(), s.road(),
                s.whole(0));
        }},
    {FaultKind::routeCannotFollow,
        [](FaultSay& s) {
            // road() and numbers[0] each fill two placeholders.
            s("маршрут %d: дорога %lld не может идти после дороги %d: как ни проезжай "
              "предыдущие дороги, дорога %d не кончается там, где начинается %lld",
                s.route(), s.whole(0), s.road(), s.road(), s.whole(0));
        }},
    {FaultKind::countTooLow,
        [](FaultSay& s) {
            // The numbers left over are read as the next route, route() + 1.
            s("у маршрута %d число дорог %lld, но в его строке номеров больше; программа "
              "просмотра прочтёт остаток строки как маршрут %d",
                s.route(), s.whole(0), s.route() + 1);
        }},
    {FaultKind::countTooHigh,
        [](FaultSay& s) {
            // numbers[1] is the later line whose numbers are taken for this route.
            s("у маршрута %d число дорог %lld, но в его строке номеров меньше; программа "
              "просмотра прочтёт номера из строки %lld как дороги маршрута %d",
                s.route(), s.whole(0), s.whole(1), s.route());
        }},
    {FaultKind::numbersAfterSixthRoute,
        [](FaultSay& s) {
            s("после шестого маршрута есть ещё числа; программа просмотра читает шесть маршрутов "
              "и остальное пропускает");
        }},
    {FaultKind::checkStops,
        [](FaultSay& s) {
            s("дальше файл нельзя надёжно прочитать; проверка этого файла здесь останавливается");
        }},
};
static_assert(oneRowPerKind(russianRows));

}  // namespace

std::string russianLine(const TownFault& fault)
{
    FaultSay say(fault, faultFileName(fault.file), "«", "»");
    if (fault.line > 0)
        say("%s, строка %d", say.name(), fault.line);
    else
        say("%s", say.name());
    // The note mark, if any, and the colon come after the name and line. This must run before the
    // row's text.
    say("%s: ", fault.note() ? " (примечание)" : "");
    // The row is found by the kind's value, which the table's order and its static_assert keep in
    // step.
    russianRows[static_cast<std::size_t>(fault.kind)].say(say);
    return say.text();
}

std::string russianText(const TownFault& fault)
{
    // Only the row's own text is produced, with no file name, line or note mark.
    FaultSay say(fault, faultFileName(fault.file), "«", "»");
    russianRows[static_cast<std::size_t>(fault.kind)].say(say);
    return say.text();
}
