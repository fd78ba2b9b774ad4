export const text = 'loaded on demand';
