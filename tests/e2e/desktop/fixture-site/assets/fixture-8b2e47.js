// Entry script of the fixture site. Non-ASCII text keeps the byte comparison honest: “Größe” — ½.
window.entryScriptLoaded = true;
document.documentElement.dataset.entryScript = 'loaded';
