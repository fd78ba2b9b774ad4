import { GraphPage } from '../../../notes/graph/GraphPage';

export default GraphPage;
