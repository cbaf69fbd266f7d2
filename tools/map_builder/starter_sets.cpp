#include "map_builder/starter_sets.hpp"

#include <algorithm>
#include <functional>
#include <set>
#include <span>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr const char* kGreatRivers[] = {
    "Nil", "Amazonka", "Jang-c'-ťiang", "Mississippi", "Missouri", "Jenisej", "Žlutá řeka", "Ob", "Paraná",
    "Kongo", "Amur", "Lena", "Mekong", "Mackenzie", "Niger", "Volha", "Dunaj", "Ganga", "Indus", "Brahmaputra",
    "Eufrat", "Tigris", "Zambezi", "Orinoko", "Yukon", "Irtyš", "Řeka svatého Vavřince", "Murray", "Colorado",
    "Rio Grande"};
constexpr const char* kEuropeanRivers[] = {
    "Volha", "Dunaj", "Ural", "Dněpr", "Don", "Pečora", "Kama", "Dněstr", "Rýn", "Labe", "Visla", "Tajo",
    "Loira", "Daugava", "Odra", "Rhona", "Seina", "Pád", "Němen", "Ebro", "Duero", "Temže", "Tibera", "Vltava",
    "Morava", "Mohan", "Mosela", "Máza", "Sáva", "Dráva", "Tisa", "Inn", "Garonna", "Guadalquivir", "Severní Dvina"};
constexpr const char* kGreatLakes[] = {
    "Hořejší jezero", "Viktoriino jezero", "Huronské jezero", "Michiganské jezero", "Tanganika",
    "Bajkal", "Velké medvědí jezero", "Malawi", "Velké Otročí jezero", "Erijské jezero", "Winnipežské jezero",
    "Ontarijské jezero", "Ladožské jezero", "Balchaš", "Aralské jezero", "Oněžské jezero", "Titicaca",
    "Nikaragujské jezero", "Athabasca", "Čadské jezero", "Turkana", "Issyk-kul", "Velké Solné jezero",
    "Voltské jezero", "Násirovo jezero", "Mrtvé moře"};
constexpr const char* kEuropeanLakes[] = {
    "Ladožské jezero", "Oněžské jezero", "Vänern", "Saimaa", "Čudské jezero", "Vättern", "Mälaren",
    "Inarijärvi", "Balaton", "Ženevské jezero", "Bodamské jezero", "Gardské jezero",
    "Comské jezero", "Neziderské jezero", "Skadarské jezero",
    "Lough Neagh", "Rybinská přehradní nádrž"};
constexpr const char* kCzechRivers[] = {
    "Vltava", "Labe", "Odra", "Morava", "Dyje", "Ohře", "Sázava",
    "Svratka", "Svitava", "Úhlava", "Lužická Nisa"};

constexpr const char* kCzechia[] = {"Česko"};

// The wanted names that the map has, in the given order.
std::vector<std::string> present(const std::vector<NamedShape>& shapes, std::span<const char* const> wanted,
                                 const std::string& set_name, std::vector<std::string>& warnings) {
    std::unordered_set<std::string> names;
    for (const NamedShape& s : shapes) names.insert(s.name);
    std::vector<std::string> out;
    for (const char* w : wanted) {
        if (names.count(w)) out.emplace_back(w);
        else warnings.push_back(set_name + ": \"" + w + "\" is not in the map and is left out");
    }
    return out;
}

}  // namespace

std::size_t distinct_places(const StarterSet& set) {
    std::size_t n = 0;
    for (const auto& list : set.items) n += std::set<std::string>(list.begin(), list.end()).size();
    return n;
}

std::vector<StarterSet> make_starter_sets(const World& world, std::vector<std::string>& warnings) {
    const LevelMaps& high = world.levels[kHigh];
    std::unordered_map<std::string, const CountryFacts*> by_name;
    for (const CountryFacts& c : world.countries) by_name.emplace(c.name, &c);

    auto states = [&](const char* region) {
        std::vector<std::string> out;
        for (const CountryFacts& c : world.countries)
            if (c.independent && c.region == region) out.push_back(c.name);
        return out;
    };
    auto places = [&](const std::function<bool(const PlaceFacts&)>& keep, bool by_rank) {
        std::vector<const PlaceFacts*> chosen;
        for (const PlaceFacts& p : world.places)
            if (keep(p)) chosen.push_back(&p);
        if (by_rank)
            std::stable_sort(chosen.begin(), chosen.end(),
                             [](const PlaceFacts* a, const PlaceFacts* b) { return a->rank > b->rank; });
        std::vector<std::string> out;
        for (const PlaceFacts* p : chosen) out.push_back(p->name);
        return out;
    };
    auto capital_of_state_in = [&](const char* region) {
        return [&by_name, region](const PlaceFacts& p) {
            if (!p.capital) return false;
            auto it = by_name.find(p.country);
            return it != by_name.end() && it->second->independent && it->second->region == region;
        };
    };

    // Twelve sets: the menu of a window on a 1080-pixel desktop lists them all without scrolling,
    // so that nothing lies under its "Nový kvíz" button.
    std::vector<StarterSet> sets;
    auto add = [&](std::string name, std::string continent, std::vector<std::string> polygons,
                   std::vector<std::string> lakes, std::vector<std::string> points, std::vector<std::string> lines) {
        sets.push_back({std::move(name), std::move(continent),
                        {std::move(polygons), std::move(lakes), std::move(points), std::move(lines)}});
    };
    add("Státy Evropy", "Evropa", states("Europe"), {}, {}, {});
    add("Státy Afriky", "Afrika", states("Africa"), {}, {}, {});
    add("Státy Asie", "Asie", states("Asia"), {}, {}, {});
    add("Státy Ameriky", "Amerika", states("Americas"), {}, {}, {});
    add("Hlavní města Evropy", "Evropa", {}, {}, places(capital_of_state_in("Europe"), false), {});
    add("Hlavní města světa", "Svět", {}, {},
        places([](const PlaceFacts& p) { return p.capital && p.rank >= 12; }, true), {});
    add("Největší města Česka", "Česko", {}, {}, places([](const PlaceFacts& p) { return p.iso_a2 == "CZ"; }, true),
        {});
    add("Velké řeky světa", "Svět", {}, {}, {}, present(high.rivers, kGreatRivers, "Velké řeky světa", warnings));
    add("Řeky Evropy", "Evropa", {}, {}, {}, present(high.rivers, kEuropeanRivers, "Řeky Evropy", warnings));
    add("Velká jezera světa", "Svět", {}, present(high.lakes, kGreatLakes, "Velká jezera světa", warnings), {}, {});
    add("Jezera Evropy", "Evropa", {}, present(high.lakes, kEuropeanLakes, "Jezera Evropy", warnings), {}, {});
    add("Česko", "Česko", present(high.polygons, kCzechia, "Česko", warnings), {},
        places([](const PlaceFacts& p) { return p.iso_a2 == "CZ"; }, true),
        present(high.rivers, kCzechRivers, "Česko", warnings));

    std::vector<StarterSet> kept;
    for (StarterSet& s : sets) {
        const std::size_t n = distinct_places(s);
        if (n < kMinimumDistinctPlaces) {
            warnings.push_back("the set \"" + s.name + "\" would have only " + std::to_string(n) +
                               " places and is not written");
            continue;
        }
        kept.push_back(std::move(s));
    }
    return kept;
}
