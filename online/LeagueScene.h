#pragma once

namespace engine {
class Scene;
}  // namespace engine

namespace qv {

// "LeagueScene": the league's hub with the season's dates, the podium of the top four, the
// free-entry clock and the buttons to battle, ranking, information, inventory and town.
class LeagueScene {
 public:
  static void Build(engine::Scene& scene);
  // The scene, its screen root and the league screens' templates.
  static void RegisterScene();
};

}  // namespace qv
