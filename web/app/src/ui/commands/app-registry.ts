import { announce } from '../announce/announce';
import { CommandRegistry } from './command-registry';
import { KeyDispatcher } from './key-dispatcher';
import { STANDARD_SCOPES } from './standard-scopes';

/** The application's one command registry and the key dispatcher that serves it. */
export const commandRegistry = new CommandRegistry();
for (const scope of STANDARD_SCOPES) commandRegistry.defineScope(scope);

export const keyDispatcher = new KeyDispatcher(commandRegistry, (text) => announce(text));
