import { type Component, lazy } from 'solid-js';

/** Live content some tiles show under their description, loaded with the tile. */
export const TILE_BODIES: Readonly<Record<string, Component>> = {
  '/schedule': lazy(() => import('../../schedule/TodayTile')),
};
