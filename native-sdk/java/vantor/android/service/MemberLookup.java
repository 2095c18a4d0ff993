package vantor.android.service;

import java.util.Date;

import vantor.android.membership.CommunityProfile;
import vantor.android.membership.MemberProfile;

/** What a member or community handle reads from the member service, by id. */
public interface MemberLookup {
    static MemberLookup get() {
        return Services.get(MemberLookup.class);
    }

    /** A copy of the member's profile (null for an unknown member). */
    MemberProfile profileOf(String memberId);

    boolean isCurrent(String memberId);

    /** When the community was created, or null for an unknown one. */
    Date creationDate(String communityId);

    /** A copy of the community's profile (null for an unknown community). */
    CommunityProfile communityProfileOf(String communityId);

    /** Throws CommunityNotFoundException for an unknown or removed community. */
    String managerOf(String communityId);
}
