import { mainPiece } from './main-piece';
const routes = import.meta.glob('./routes/**/*.ts');
export function start(): void {
  mainPiece();
  for (const load of Object.values(routes)) void load();
}
