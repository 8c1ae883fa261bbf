// The page around the game: the quit save when the page is hidden or left, and sound allowed to
// start with the first gesture.
(function () {
  function keep() {
    if (Module.calledRun && Module._kakera_keep) Module._kakera_keep();
  }
  // The back gesture, a tab switch, the home button and closing all pass through one of these.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState == 'hidden') keep();
  });
  window.addEventListener('pagehide', keep);

  // Browsers hold an audio context made before a gesture; SDL's is resumed on the first one.
  function resume() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state == 'suspended') ctx.resume();
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resume, { capture: true });
  });
})();
