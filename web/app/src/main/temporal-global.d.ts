// The Temporal API on the global object: native where the engine has it, else
// the polyfill that the entry loads before any page runs.
import type { Temporal as TemporalApi } from 'temporal-polyfill';

declare global {
  const Temporal: typeof TemporalApi;
  namespace Temporal {
    type PlainDate = TemporalApi.PlainDate;
    type Instant = TemporalApi.Instant;
    type ZonedDateTime = TemporalApi.ZonedDateTime;
  }
}
