import './main.css';

const engine = new URL('./engine.wasm', import.meta.url);
document.addEventListener('click', () => import('./lazy.js').then((lazy) => console.log(lazy.text, engine.href)));
