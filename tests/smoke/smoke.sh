#!/usr/bin/env bash
# Desktop smoke runs under a virtual display: start a match, render frames, save a screenshot and check that
# it shows the game. Usage: smoke.sh career|night|pause|tour|menu|combat|settings HUNT_DESKTOP SCREENSHOT_CHECK OUT_DIR
set -euo pipefail
run=$1 game=$2 check=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
png="$out/$run.png"
rm -f "$png"
# The runs look at the game, not the ads: nothing fills (automation/ads.hunt walks the ads).
xvfb=(xvfb-run -a -s "-screen 0 1280x720x24")
# CI machines have no sound card; SDL's dummy driver keeps the mixer running without one.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

case "$run" in
  career)
    # A career level with its herd; the briefing is closed with a tap so the HUD shows.
    "${xvfb[@]}" "$game" --memory-store --no-ads --seed 3 --mode career --level 2 \
      --tap Canvas/MessagePanel/OKBtn@10 --frames 150 --screenshot "$png"
    # Many colours, sky above ground, and the level label's text at the top centre.
    "$check" "$png" --min-colours 400 --sky --text 460,18,360,44
    ;;
  night)
    # The first night level by moonlight alone (the flashlight off): the sky with its stars over a ground that
    # can still be read. Black nights measured 0.07.
    "${xvfb[@]}" "$game" --memory-store --no-ads --seed 3 --mode career --level 6 \
      --tap Canvas/MessagePanel/OKBtn@10 --frames 150 --screenshot "$png"
    "$check" "$png" --min-colours 150 --sky --min-brightness 0.11 --text 460,18,360,44
    ;;
  pause)
    # The pause control tapped with a synthetic click: the pause panel and its resume button are on screen.
    "${xvfb[@]}" "$game" --memory-store --no-ads --seed 3 --mode career --level 1 \
      --tap Canvas/MessagePanel/OKBtn@10 --tap Canvas/HUD/PauseBtn@40 --frames 80 --screenshot "$png"
    # The resume button's orange at its left end (its label sits in the middle), the title's text.
    "$check" "$png" --colour 500,300,40,40,217,140,31,60 --text 320,145,640,70
    ;;
  tour)
    # The scripted tour: the herd, a kill with its popups, a grenade, driving, each mode's result panel.
    (cd "$out" && "${xvfb[@]}" "$game" --memory-store --no-ads --seed 4 --script "$here/../../automation/desktop_tour.hunt")
    for shot in animals kill grenade drive team_match team_fight; do
      "$check" "$out/tour_$shot.png" --min-colours 300 --sky
    done
    # The result panels' titles.
    for shot in career_complete free_timeup; do
      "$check" "$out/tour_$shot.png" --min-colours 100 --text 320,145,640,70
    done
    png="$out/tour_*.png"
    ;;
  menu)
    # The launch and every menu screen, each with its title (or the launch's caption) drawn.
    (cd "$out" && "${xvfb[@]}" "$game" --memory-store --no-ads --script "$here/../../automation/desktop_menu_tour.hunt")
    for shot in main wheel_turning wheel_stopped shop mode level time weapons grenades cars; do
      "$check" "$out/menu_$shot.png" --min-colours 20 --text 320,35,640,75
    done
    # The launch shows a picture of the game (data/launch, made by scripts/launch-shots) over its caption.
    "$check" "$out/menu_launch.png" --min-colours 300 --text 240,605,800,50
    for shot in consent watch_ad loading; do
      "$check" "$out/menu_$shot.png" --min-colours 10 --text 320,200,640,130
    done
    png="$out/menu_*.png"
    ;;
  combat)
    # The combat HUD: the map-edge warning, a bite from the left, a hit mark, a reload under way.
    (cd "$out" && "${xvfb[@]}" "$game" --memory-store --no-ads --seed 3 --script "$here/../../automation/desktop_combat_hud.hunt")
    png="$out/combat_hud.png"
    # The ammunition readout between the Light and Fire controls, and the warning's text.
    "$check" "$png" --min-colours 300 --sky --text 1020,444,240,40 --text 310,162,660,56
    ;;
  settings)
    # The settings screens of the menu and the match, and the layout editor over its picture of the match.
    (cd "$out" && "${xvfb[@]}" "$game" --memory-store --no-ads --script "$here/../../automation/desktop_settings_tour.hunt")
    "$check" "$out/settings_menu.png" --min-colours 20 --text 320,35,640,75
    "$check" "$out/settings_match.png" --min-colours 20 --text 440,75,400,60
    "$check" "$out/settings_layout.png" --min-colours 300 --text 540,20,340,50
    "$check" "$out/settings_match_layout.png" --min-colours 300 --sky
    png="$out/settings_*.png"
    ;;
  *)
    echo "smoke.sh: unknown run '$run'" >&2
    exit 2
    ;;
esac
echo "screenshot: $png"
