// Two-look props of every room: one routine, one row per prop (the rows live in the room files).
#include <vector>

#include "game/Props.h"

namespace kakera {

namespace {

using namespace steps;

std::vector<Step> Swap(SceneObject G::* const (&hide)[2], SceneObject G::* const (&show)[2], const Step& sound) {
  std::vector<Step> list;
  for (auto o : hide)
    if (o) list.push_back(Hide(o));
  for (auto o : show)
    if (o) list.push_back(Show(o));
  list.push_back(sound);
  return list;
}

}  // namespace

void RegisterToggles(HandlerRegistry& h, std::span<const Toggle> rows) {
  for (const Toggle& t : rows) {
    std::vector<Step> there = Swap(t.first, t.second, t.sound);
    std::vector<Step> back = Swap(t.second, t.first, t.sound);
    if (t.flag) {
      there.push_back(Set(t.flag));
      back.push_back(Clear(t.flag));
    }
    h.AddFn<G>(t.toSecond, [there, t](G& g) {
      g.Run(there);
      if (t.pickup) g.Run(std::initializer_list<Step>{g.*t.taken ? Hide(t.pickup) : Show(t.pickup)});
    });
    h.AddFn<G>(t.back, [back, t](G& g) {
      g.Run(back);
      if (t.pickup && !(g.*t.taken)) g.Run(std::initializer_list<Step>{Hide(t.pickup)});
    });
  }
}

}  // namespace kakera
