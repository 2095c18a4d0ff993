package vantor.android.membership;

import vantor.android.VantorException;

public class CommunityLeaveDeniedException extends VantorException {
    public CommunityLeaveDeniedException(String message) {
        super(message);
    }
}
