package vantor.android.membership;

import vantor.android.VantorException;

public class CommunityManageDeniedException extends VantorException {
    public CommunityManageDeniedException(String message) {
        super(message);
    }
}
