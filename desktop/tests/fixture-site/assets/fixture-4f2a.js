// Marks that scripts under /assets/ load, and whether the shell marker exists.
window.fixtureModuleRan = true;
document.getElementById("bridge").textContent =
  "__MORVANTILE_SHELL__" in window ? "shell" : "browser";
