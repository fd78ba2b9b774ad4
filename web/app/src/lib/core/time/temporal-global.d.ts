// The entry script makes sure the global Temporal exists before the app runs.
/// <reference types="temporal-polyfill/types/global" />
