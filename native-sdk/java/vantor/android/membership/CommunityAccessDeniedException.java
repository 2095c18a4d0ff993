package vantor.android.membership;

import vantor.android.VantorException;

public class CommunityAccessDeniedException extends VantorException {
    public CommunityAccessDeniedException(String message) {
        super(message);
    }
}
