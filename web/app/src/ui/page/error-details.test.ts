import { describe, expect, it } from 'vitest';
import { ApiRequestError } from '../../lib/core/api/api-request-error';
import { errorMessageOf, traceReference } from './error-details';

const apiError = (status: number | undefined) =>
  new ApiRequestError({ message: ' Boom ', code: 'internal', status, traceId: '0123456789abcdef0123456789abcdef' });

describe('what error panels show', () => {
  it.each([
    ['server failure', apiError(502), '01234567'],
    ['no answer', apiError(undefined), '01234567'],
    ['client error', apiError(403), null],
    ['plain error', new Error('x'), null],
  ])('%s has reference %s', (_name, error, reference) => {
    expect(traceReference(error)).toBe(reference);
  });

  it.each([[apiError(500), 'Boom'], [new Error(''), ''], ['text', 'text'], [{ odd: true }, '']])('message of %o', (error, message) => {
    expect(errorMessageOf(error)).toBe(message);
  });
});
