import { NewProjectPage } from '../../../projects/NewProjectPage';

export default NewProjectPage;
