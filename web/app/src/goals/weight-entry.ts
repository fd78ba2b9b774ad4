export const POUNDS_PER_KG = 2.2046226218;
export type WeightUnit = 'kg' | 'lb';

/** Stored kilograms as the form shows them: in pounds when chosen, to 2 decimals. */
export function shownWeight(kg: number, unit: WeightUnit): number {
  return unit === 'kg' ? kg : Math.round(kg * POUNDS_PER_KG * 100) / 100;
}

/**
 * What an entered weight stores, in kilograms: the shortest rounding (0 to 3
 * decimals) that shows back exactly as entered, else 4 decimals.
 */
export function storedWeight(entered: number, unit: WeightUnit): number {
  if (unit === 'kg') return entered;
  const kg = entered / POUNDS_PER_KG;
  for (let decimals = 0; decimals <= 3; decimals += 1) {
    const rounded = Number(kg.toFixed(decimals));
    if (shownWeight(rounded, 'lb') === entered) return rounded;
  }
  return Number(kg.toFixed(4));
}
